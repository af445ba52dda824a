/*
 * Turns an info payload into one part of a pop-up in two phases that share m_Description.
 * OnGameMessage refills that record and calls SizeToDescription, which measures the part chosen by
 * the view and sets the window's height and visibility. Later a paint message reaches
 * PaintDescription, which draws the same part from the same record. Both phases take device, font
 * and line height from the same calls, so a change to the layout in one needs its counterpart in
 * the other.
 */
#include "game/hud/controls/ts_dialoginfo.h"

#include <algorithm>

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/gui/ts_guidevice2.h"
#include "engine/components/gui/ts_guimodule2.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/core/ts_locstring.h"
#include "game/hud/ts_infodropdata.h"
#include "game/infos/ts_info.h"
#include "game/inventory/ts_inventory_ps.h"
#include "game/npc/ts_skills_ps.h"
#include "game/session/ts_session.h"

namespace
{
    constexpr TSU32 s_u32DialogInfoPaint       = 15;
    constexpr TSU32 s_u32DialogInfoTransparent = 0x20;
    // From here to the amount format these are bit sets for the text calls: 0x28, 0x24 and 0x26
    // each contain the single-line bit 0x20. The style bit above has the same value but goes into
    // dwExStyle, so the two constants must not be merged.
    constexpr TSU32 s_u32DialogInfoWordBreak   = 0x10;
    constexpr TSU32 s_u32DialogInfoSingleLine  = 0x20;
    constexpr TSU32 s_u32DialogInfoBottomLine  = 0x28;
    constexpr TSU32 s_u32DialogInfoLabel       = 0x24;
    constexpr TSU32 s_u32DialogInfoAmount      = 0x26;
    constexpr TSU32 s_u32DialogInfoImageFlags  = 27;
    constexpr TSU32 s_u32DialogInfoTint        = 0xFFFFFFFF;
    // No move, no z-order change, no activation.
    constexpr TSU32 s_u32DialogInfoResize = 0x16;

    // What the player has to pay with: learning points or money; 0 without
    // a session, a player or the component.
    TSF32 DialogInfoPlayerMeans(bool a_bGold)
    {
        gCSession *       pSession = gCSession::GetInstance();
        eCDynamicEntity * pPlayer  = pSession ? pSession->GetPlayer() : nullptr;
        if (!pPlayer)
            return 0.0f;
        if (a_bGold)
        {
            auto * pInventory = static_cast<gCInventory_PS *>(pPlayer->GetPropertySet(eEPropertySetType_Inventory));
            return pInventory ? pInventory->GetMoneyAmount() : 0.0f;
        }
        auto * pSkills = static_cast<gCSkills_PS *>(pPlayer->GetPropertySet(eEPropertySetType_Skills));
        return pSkills ? static_cast<TSF32>(pSkills->GetSkillValue(gESkill_Stat_LP)) : 0.0f;
    }

    // The rectangle is taken by value because the device receives a pointer to it: whatever is
    // written there stays in this copy, and a caller can pass the same rectangle to its next draw.
    void DialogInfoDrawText(IRKGuiDevice2 * a_pDevice, IRKGuiFont2 * a_pFont, bCUnicodeString const & a_strText,
                            tagRECT a_Rect, TSU32 a_u32Colour, TSU32 a_u32Format)
    {
        a_pDevice->DrawTextW(a_pFont, a_strText.GetText(), -1, &a_Rect, a_u32Colour, a_u32Format, 0);
    }
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCDialogInfo, eCGuiStatic2)
{
    // The sizing and painting switches cast the stored value back to TSI32 and compare it with
    // these same numbers. A further view needs an entry here and a case in both switches; without
    // the cases it is hidden by AutoSize and paints nothing.
    TS_PROPERTY_MEMBER(gCDialogInfo, m_enuView, "View", "UserConfig", "", bEPropertyType_Default, 0)
        .AddEnumValue("gEInfoView_Header", static_cast<gEInfoView>(ms_iViewHeader))
        .AddEnumValue("gEInfoView_Description", static_cast<gEInfoView>(ms_iViewDescription))
        .AddEnumValue("gEInfoView_NextLevel", static_cast<gEInfoView>(ms_iViewNextLevel))
        .AddEnumValue("gEInfoView_Learnpoints", static_cast<gEInfoView>(ms_iViewLearnpoints))
        .AddEnumValue("gEInfoView_GoldCosts", static_cast<gEInfoView>(ms_iViewGoldCosts));
}

gCDialogInfo::gCDialogInfo()
{
    m_enuView = static_cast<gEInfoView>(ms_iViewHeader);
}

gCDialogInfo::~gCDialogInfo() = default;

bEResult gCDialogInfo::PostInitializeProperties()
{
    SetView(static_cast<gEInfoView>(ms_iViewHeader));
    return eCGuiWindow2::PostInitializeProperties();
}

// The store lies between the two notifications, and both must carry the name under which the
// property is registered. SizeToDescription is not called here, so fitting the window to the new
// view waits for the next tooltip payload.
void gCDialogInfo::SetView(gEInfoView a_enuView)
{
    NotifyPropertyValueChangedEnterEx("View", TSFalse);
    m_enuView = a_enuView;
    NotifyPropertyValueChangedExitEx("View", TSFalse);
}

TSBool gCDialogInfo::PreCreateWindowW(tagUI_CREATESTRUCTW & a_Record)
{
    eCGuiStatic2::PreCreateWindowW(a_Record);
    // Cleared after the base has had the record, so that a bit set there does not survive.
    a_Record.dwExStyle &= ~s_u32DialogInfoTransparent;
    return TSTrue;
}

IRKGuiDevice2 * gCDialogInfo::GetInfoDevice() const
{
    return eCGuiModule2::GetDevice();
}

// Empties the whole record before each refill. A field added to the sizing or painting must be
// reset here too, or the previous info's value would show for an info that leaves it unset.
void gCDialogInfo::ClearDescription()
{
    m_Description.m_Icon.SetName(bCString(""));
    m_Description.m_strName.Clear();
    m_Description.m_strLevel.Clear();
    m_Description.m_strDescription.Clear();
    m_Description.m_strNextLevel.Clear();
    m_Description.m_iLearnPointCost = 0;
    m_Description.m_iGoldCost       = 0;
}

TSBool gCDialogInfo::OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB)
{
    if (a_iID != gEHudMessage_ToolTipData)
        return eCGuiWindow2::OnGameMessage(a_iID, a_iParamA, a_iParamB);
    ClearDescription();
    // Any other payload, or none: cleared, the size and visibility kept.
    gCInfoDropData * pData = gCInfoDropData::FromDataObject(reinterpret_cast<IRKGuiDataObject2 *>(a_iParamA));
    if (!pData)
        return TSFalse;
    // A payload without an info skips the fill but still gets sized, so AutoSize then hides the
    // window. The cast is needed because the payload hands out a const info; the returned text is
    // dropped, as only the filled record counts here.
    if (gCInfo const * pInfo = pData->GetInfo())
        const_cast<gCInfo *>(pInfo)->GetDialogDescription(&m_Description);
    SizeToDescription();
    return TSFalse;
}

// Each case leaves the content height in Rect.bottom and says in bShown whether there is anything
// to show; the window is touched only after the switch. Without AutoSize, a device or a window
// handle, size and visibility stay as they are.
void gCDialogInfo::SizeToDescription()
{
    IRKGuiDevice2 * pDevice = GetInfoDevice();
    IRKGuiWnd2 *    pHandle = GetHandle();
    if (!GetAutoSize() || !pDevice || !pHandle)
        return;
    IRKGuiFont2 * pFont = GetResolvedFont();
    TSI32 const   iLine = pDevice->CalcFontHeight(pFont, 0);
    tagRECT       Rect{0, 0, 0, 0};
    pHandle->GetClientRect(Rect);
    bool bShown = false;
    switch (static_cast<TSI32>(m_enuView))
    {
    case ms_iViewHeader:
    {
        // The sum first decides whether the header is empty, then gives its height. With a line of
        // 16 pixels, icon, name and level add up to 64 and are capped at 32, while a name alone
        // gives 16.
        TSI32 const iHeight = (m_Description.m_Icon.GetBitmap() ? 2 * iLine : 0) +
                              (m_Description.m_strName.IsEmpty() ? 0 : iLine) +
                              (m_Description.m_strLevel.IsEmpty() ? 0 : iLine);
        bShown = iHeight > 0;
        // The icon stands beside the two lines, never above them.
        Rect.bottom = std::min(iHeight, 2 * iLine);
        break;
    }
    case ms_iViewDescription:
    case ms_iViewNextLevel:
    {
        bCUnicodeString const & strText = static_cast<TSI32>(m_enuView) == ms_iViewDescription
                                              ? m_Description.m_strDescription
                                              : m_Description.m_strNextLevel;
        bShown                          = !strText.IsEmpty();
        if (bShown)
        {
            // Measured from an empty height: the text's own height.
            tagRECT Measured = Rect;
            Measured.bottom  = Measured.top;
            // The width is still the client's, and the format is the one PaintDescription draws
            // with. Both must match the drawing, or the text would wrap differently and the height
            // would not fit it.
            pDevice->CalcTextRectW(pFont, strText.GetText(), -1, &Measured, s_u32DialogInfoWordBreak, 0);
            Rect.bottom = Measured.bottom - Measured.top;
        }
        break;
    }
    case ms_iViewLearnpoints:
    case ms_iViewGoldCosts:
    {
        TSI32 const iCost = static_cast<TSI32>(m_enuView) == ms_iViewLearnpoints ? m_Description.m_iLearnPointCost
                                                                                 : m_Description.m_iGoldCost;
        // A cost of 0 hides the part, so an info that costs only gold leaves no learning-point
        // line. One line is enough otherwise, since label and amount are drawn into the same line.
        bShown            = iCost > 0;
        Rect.bottom       = iLine;
        break;
    }
    default:
        break;
    }
    if (!bShown)
    {
        // The height is left alone here; the next payload with content shows the window again and
        // measures it afresh.
        SetVisible(TSFalse);
        return;
    }
    SetVisible(TSTrue);
    // The border comes on top of the content's height. The outer width is
    // kept as it is: the client here is the whole window, so adding the
    // side borders to it would widen the control with every payload.
    bCRect const Border = GetBorderExtent();
    tagRECT      Outer{0, 0, 0, 0};
    pHandle->GetWindowRect(Outer);
    // A content height of 32 with borders of 2 at the top and 3 at the bottom makes 37.
    Rect.bottom += Border.GetBottom() + Border.GetTop();
    pHandle->SetWindowPos(nullptr, 0, 0, Outer.right - Outer.left, Rect.bottom - Rect.top, s_u32DialogInfoResize);
}

LRESULT gCDialogInfo::MsgProcW(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam)
{
    // The paint message ends here and the base never receives it, so everything visible in this
    // control comes from PaintDescription.
    if (a_u32Message != s_u32DialogInfoPaint)
        return eCGuiWindow2::MsgProcW(a_pWnd, a_u32Message, a_wParam, a_lParam);
    PaintDescription();
    return 0;
}

void gCDialogInfo::PaintDescription()
{
    IRKGuiDevice2 * pDevice = GetInfoDevice();
    IRKGuiWnd2 *    pHandle = GetHandle();
    if (!pDevice || !pHandle)
        return;
    IRKGuiFont2 * pFont = GetResolvedFont();
    TSI32 const   iLine = pDevice->CalcFontHeight(pFont, 0);
    tagRECT       Rect{0, 0, 0, 0};
    pHandle->GetClientRect(Rect);
    // Drawing uses screen coordinates. SizeToDescription leaves this step out because it needs
    // only extents.
    pHandle->ClientToScreen(Rect);
    switch (static_cast<TSI32>(m_enuView))
    {
    case ms_iViewHeader:
    {
        tagRECT Text = Rect;
        if (IRKGuiBitmap2 * pIcon = m_Description.m_Icon.GetBitmap())
        {
            // With a line of 16 pixels the icon is 32 wide and the text starts at 48, which leaves
            // a gap of one line height. Without an icon the text keeps the full width.
            pDevice->DrawImage(pIcon, bCRect(Rect.left, Rect.top, Rect.left + 2 * iLine, Rect.bottom),
                               s_u32DialogInfoTint, s_u32DialogInfoImageFlags);
            Text.left = Rect.left + 3 * iLine;
        }
        DialogInfoDrawText(pDevice, pFont, m_Description.m_strName, Text, GetFontColorNormal().GetColor_ARGB_8888(),
                           s_u32DialogInfoSingleLine);
        // Name and level get the same rectangle and are kept apart by their formats alone. That
        // needs two lines of height, which SizeToDescription provides whenever both texts are
        // present.
        DialogInfoDrawText(pDevice, pFont, m_Description.m_strLevel, Text, GetFontColorDisabled().GetColor_ARGB_8888(),
                           s_u32DialogInfoBottomLine);
        break;
    }
    case ms_iViewDescription:
        DialogInfoDrawText(pDevice, pFont, m_Description.m_strDescription, Rect,
                           GetFontColorDisabled().GetColor_ARGB_8888(), s_u32DialogInfoWordBreak);
        break;
    case ms_iViewNextLevel:
        DialogInfoDrawText(pDevice, pFont, m_Description.m_strNextLevel, Rect,
                           GetFontColorDisabled().GetColor_ARGB_8888(), s_u32DialogInfoWordBreak);
        break;
    case ms_iViewLearnpoints:
    case ms_iViewGoldCosts:
    {
        bool const  bGold = static_cast<TSI32>(m_enuView) == ms_iViewGoldCosts;
        TSI32 const iCost = bGold ? m_Description.m_iGoldCost : m_Description.m_iLearnPointCost;
        // The ratio in floating point; a cost of 0 (shown only without
        // AutoSize) is affordable exactly when the ratio would be infinite.
        TSF32 const fMeans      = DialogInfoPlayerMeans(bGold);
        // With 30 gold and a cost of 40 the ratio is 0.75 and the cost counts as too high; with
        // exactly 40 it is 1.0 and affordable.
        bool const  bAffordable = iCost != 0 ? fMeans / static_cast<TSF32>(iCost) >= 1.0f : fMeans > 0.0f;
        // The pushed and hot font colours do not follow the mouse here: they mark a cost the
        // player can pay and one the player cannot.
        TSU32 const u32Tint =
            bAffordable ? GetFontColorPushed().GetColor_ARGB_8888() : GetFontColorHot().GetColor_ARGB_8888();
        bCUnicodeString const strLabel =
            eCLocString(bCString(bGold ? "GO_GoldCost" : "GO_LearningPoints")).GetPlainText();
        DialogInfoDrawText(pDevice, pFont, strLabel, Rect, u32Tint, s_u32DialogInfoLabel);
        DialogInfoDrawText(pDevice, pFont, bCString::GetFormattedString("%i", iCost).GetUnicodeText(), Rect, u32Tint,
                           s_u32DialogInfoAmount);
        break;
    }
    default:
        break;
    }
}
