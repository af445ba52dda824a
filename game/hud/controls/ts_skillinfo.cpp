/*
 * Fits one part of a skill's tooltip to its text and paints it. A payload arrives in
 * OnGameMessage, which stores the character and the skill and then has SizeToSkill measure the
 * chosen view, resize the window and show or hide it. Painting runs apart from that: MsgProcW
 * hands the paint message to PaintSkill, which reads the skill values afresh. Both sides start
 * from FindShownSkills and switch on the same view number, so a change to a view's text or
 * wrapping has to be made in both.
 */
#include "game/hud/controls/ts_skillinfo.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/gui/ts_guidevice2.h"
#include "engine/components/gui/ts_guimodule2.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "engine/core/ts_locstring.h"
#include "game/combat/ts_entityproxytext.h"
#include "game/hud/controls/ts_skilltypenames.h"
#include "game/hud/ts_skilldropdata.h"
#include "game/npc/ts_skills_ps.h"

namespace
{
    constexpr TSU32 s_u32SkillInfoPaint       = 15;
    constexpr TSU32 s_u32SkillInfoTransparent = 0x20;
    constexpr TSU32 s_u32SkillInfoWordBreak   = 0x10;
    constexpr TSU32 s_u32SkillInfoSingleLine  = 0x20;
    constexpr TSU32 s_u32SkillInfoBottomLine  = 0x28;
    constexpr TSU32 s_u32SkillInfoImageFlags  = 27;
    constexpr TSU32 s_u32SkillInfoTint        = 0xFFFFFFFF;
    constexpr TSU32 s_u32SkillInfoResize      = 0x16;

    // The rectangle comes by value, so whatever DrawTextW writes through the pointer stays in this
    // copy. PaintSkill relies on that when it draws the name and the level line with the same
    // rectangle.
    void SkillInfoDrawText(IRKGuiDevice2 * a_pDevice, IRKGuiFont2 * a_pFont, bCUnicodeString const & a_strText,
                           tagRECT a_Rect, TSU32 a_u32Colour, TSU32 a_u32Format)
    {
        a_pDevice->DrawTextW(a_pFont, a_strText.GetText(), -1, &a_Rect, a_u32Colour, a_u32Format, 0);
    }

    bCUnicodeString SkillInfoLevelText(gESkill a_enuSkill, TSI32 a_iLevel)
    {
        return eCLocString(gCSkillInfo::GetLevelKey(a_enuSkill, a_iLevel)).GetPlainText();
    }
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCSkillInfo, eCGuiStatic2)
{
    TSU8 const u8ReadOnly = bCPropertyTypeBase::ms_u8AttributeReadOnly;
    TS_PROPERTY_MEMBER_CONV(gCSkillInfo, m_Character, gCEntityProxyTextConverter, "Character", "", "",
                            bEPropertyType_Default, u8ReadOnly);
    // Settled here as well: the order of static construction across files
    // is not fixed.
    bTPropertyContainer<gESkill>::SetDefault(gESkill_None);
    g_AddSkillTypeNames(
        TS_PROPERTY_MEMBER(gCSkillInfo, m_enuSkill, "Skill", "", "", bEPropertyType_Default, u8ReadOnly), 0);
    // Not read-only, unlike the character and the skill, which a payload sets in code. SetView has
    // to notify under this registered name, which differs from the member's.
    TS_PROPERTY_MEMBER(gCSkillInfo, m_enuView, "ItemDetails", "", "", bEPropertyType_Default, 0)
        .AddEnumValue("gEInfoView_Header", static_cast<gEInfoView>(ms_iViewHeader))
        .AddEnumValue("gEInfoView_Description", static_cast<gEInfoView>(ms_iViewDescription))
        .AddEnumValue("gEInfoView_Level", static_cast<gEInfoView>(ms_iViewLevel))
        .AddEnumValue("gEInfoView_NextLevel", static_cast<gEInfoView>(ms_iViewNextLevel));
}

gCSkillInfo::gCSkillInfo()
{
    m_enuSkill = gESkill_None;
    m_enuView  = static_cast<gEInfoView>(ms_iViewHeader);
}

gCSkillInfo::~gCSkillInfo() = default;

bEResult gCSkillInfo::PostInitializeProperties()
{
    // The constructor's starting values again, and an empty character, so that a control
    // initialised anew forgets its last payload.
    m_Character = eCEntityProxy();
    m_enuSkill  = gESkill_None;
    m_enuView   = static_cast<gEInfoView>(ms_iViewHeader);
    return eCGuiWindow2::PostInitializeProperties();
}

bCString gCSkillInfo::GetLevelKey(gESkill a_enuSkill, TSI32 a_iLevel)
{
    // Level 3 ends the key in "_03", 12 in "_12" and 100 in "_100": the format pads but never
    // cuts. A negative level would turn into a very large number through the cast.
    return bCString::GetFormattedString("SKILLDESC_%s_%02u", gCSkills_PS::GetSkillTag(a_enuSkill).GetText(),
                                        static_cast<unsigned>(a_iLevel));
}

void gCSkillInfo::SetCharacter(eCEntity * a_pEntity)
{
    // The two calls bracket the write and name the property as it was registered. SetSkill and
    // SetView follow the same pattern.
    NotifyPropertyValueChangedEnterEx("Character", TSFalse);
    m_Character = eCEntityProxy(a_pEntity);
    NotifyPropertyValueChangedExitEx("Character", TSFalse);
}

void gCSkillInfo::SetSkill(gESkill a_enuSkill)
{
    NotifyPropertyValueChangedEnterEx("Skill", TSFalse);
    m_enuSkill = a_enuSkill;
    NotifyPropertyValueChangedExitEx("Skill", TSFalse);
}

void gCSkillInfo::SetView(gEInfoView a_enuView)
{
    NotifyPropertyValueChangedEnterEx("ItemDetails", TSFalse);
    m_enuView = a_enuView;
    NotifyPropertyValueChangedExitEx("ItemDetails", TSFalse);
}

TSBool gCSkillInfo::PreCreateWindowW(tagUI_CREATESTRUCTW & a_Record)
{
    eCGuiStatic2::PreCreateWindowW(a_Record);
    // Cleared after the base has run, so that the bit is off even when the base sets it.
    a_Record.dwExStyle &= ~s_u32SkillInfoTransparent;
    return TSTrue;
}

IRKGuiDevice2 * gCSkillInfo::GetInfoDevice() const
{
    return eCGuiModule2::GetDevice();
}

void gCSkillInfo::OnPopulate() {}

// Gives null for a proxy without an entity, a skill outside the table or an entity without the
// skills set; the callers treat the three alike. The cast is unchecked and relies on the set of
// this type being a gCSkills_PS.
gCSkills_PS * gCSkillInfo::FindShownSkills() const
{
    eCEntity * pEntity = m_Character.GetEntity();
    if (!pEntity || !g_IsSkill(static_cast<TSI32>(m_enuSkill)))
        return nullptr;
    return static_cast<gCSkills_PS *>(pEntity->GetPropertySet(eEPropertySetType_Skills));
}

TSBool gCSkillInfo::OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB)
{
    if (a_iID != gEHudMessage_ToolTipData)
        return eCGuiWindow2::OnGameMessage(a_iID, a_iParamA, a_iParamB);
    // Parameter A carries the data object's address as an integer. When no skill payload comes out
    // of it, the character, skill and size shown so far stay as they are.
    gCSkillDropData * pData = gCSkillDropData::FromDataObject(reinterpret_cast<IRKGuiDataObject2 *>(a_iParamA));
    if (!pData)
        return TSFalse;
    SetCharacter(pData->GetEntity());
    SetSkill(static_cast<gESkill>(pData->GetSkill()));
    SizeToSkill();
    return TSFalse;
}

// Finds the content's height for the current view, then adds the border. Without AutoSize, skills,
// a device or a window it returns at once and leaves size, visibility and icon name untouched.
void gCSkillInfo::SizeToSkill()
{
    gCSkills_PS *   pSkills = FindShownSkills();
    IRKGuiDevice2 * pDevice = GetInfoDevice();
    IRKGuiWnd2 *    pHandle = GetHandle();
    if (!GetAutoSize() || !pSkills || !pDevice || !pHandle)
        return;
    gESkill const enuSkill = m_enuSkill;
    IRKGuiFont2 * pFont    = GetResolvedFont();
    TSI32 const   iLine    = pDevice->CalcFontHeight(pFont, 0);
    tagRECT       Rect{0, 0, 0, 0};
    pHandle->GetClientRect(Rect);
    TSI32 const     iValue = pSkills->GetSkillValue(enuSkill);
    bCUnicodeString strText;
    bool            bMeasure = true;
    switch (static_cast<TSI32>(m_enuView))
    {
    case ms_iViewHeader:
        // The icon is named here, and PaintSkill draws the bitmap behind that name. The height is
        // fixed at two text lines, 32 for a line height of 16, so nothing is measured.
        m_Icon.SetName(pSkills->GetSkillImageTag(enuSkill));
        Rect.bottom = 2 * iLine;
        bMeasure    = false;
        break;
    case ms_iViewDescription:
        strText = gCSkills_PS::GetSkillDesc(enuSkill).GetPlainText();
        break;
    case ms_iViewLevel:
        strText = SkillInfoLevelText(enuSkill, iValue);
        break;
    case ms_iViewNextLevel:
        // With value 4 and maximum 5 the text of level 5 is taken. With value 5 the test 5 >= 6
        // fails, the text stays empty and the control is hidden below.
        if (pSkills->GetSkillMaxValue(enuSkill) >= iValue + 1)
            strText = SkillInfoLevelText(enuSkill, iValue + 1);
        break;
    default:
        break;
    }
    if (bMeasure)
    {
        // A view number outside the four ends up here too, as its text is still empty. The hidden
        // control keeps its old size until a later payload brings a text.
        if (strText.IsEmpty())
        {
            SetVisible(TSFalse);
            return;
        }
        // Measured from an empty height: the text's own height.
        tagRECT Measured = Rect;
        Measured.bottom  = Measured.top;
        // Left and right still hold the client's width, at which the text wraps.
        pDevice->CalcTextRectW(pFont, strText.GetText(), -1, &Measured, s_u32SkillInfoWordBreak, 0);
        Rect.bottom = Measured.bottom - Measured.top;
    }
    SetVisible(TSTrue);
    // The border comes on top of the content's height; the outer width is
    // kept (the client is the whole window: adding the side borders would
    // widen the control with every payload).
    bCRect const Border = GetBorderExtent();
    tagRECT      Outer{0, 0, 0, 0};
    pHandle->GetWindowRect(Outer);
    TSI32 const iHigh = Rect.bottom - Rect.top + Border.GetTop() + Border.GetBottom();
    pHandle->SetWindowPos(nullptr, 0, 0, Outer.right - Outer.left, iHigh, s_u32SkillInfoResize);
}

LRESULT gCSkillInfo::MsgProcW(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam)
{
    // Paint is answered with 0 and does not reach the base, even when PaintSkill finds nothing to
    // draw.
    if (a_u32Message != s_u32SkillInfoPaint)
        return eCGuiWindow2::MsgProcW(a_pWnd, a_u32Message, a_wParam, a_lParam);
    PaintSkill();
    return 0;
}

// The font colours for normal, disabled, pushed and hot tell the parts of the tooltip apart here;
// they do not follow the control's state.
void gCSkillInfo::PaintSkill()
{
    gCSkills_PS *   pSkills = FindShownSkills();
    IRKGuiDevice2 * pDevice = GetInfoDevice();
    IRKGuiWnd2 *    pHandle = GetHandle();
    if (!pSkills || !pDevice || !pHandle)
        return;
    gESkill const enuSkill = m_enuSkill;
    IRKGuiFont2 * pFont    = GetResolvedFont();
    TSI32 const   iLine    = pDevice->CalcFontHeight(pFont, 0);
    tagRECT       Rect{0, 0, 0, 0};
    pHandle->GetClientRect(Rect);
    pHandle->ClientToScreen(Rect);
    TSI32 const iValue = pSkills->GetSkillValue(enuSkill);
    TSI32 const iMax   = pSkills->GetSkillMaxValue(enuSkill);
    switch (static_cast<TSI32>(m_enuView))
    {
    case ms_iViewHeader:
    {
        tagRECT Text = Rect;
        if (IRKGuiBitmap2 * pIcon = m_Icon.GetBitmap())
        {
            // With a line height of 16 the icon is 32 wide and the text starts 48 from the left,
            // which leaves a gap of 16. Without a bitmap the text starts at the left edge.
            pDevice->DrawImage(pIcon, bCRect(Rect.left, Rect.top, Rect.left + 2 * iLine, Rect.bottom),
                               s_u32SkillInfoTint, s_u32SkillInfoImageFlags);
            Text.left = Rect.left + 3 * iLine;
        }
        SkillInfoDrawText(pDevice, pFont, gCSkills_PS::GetSkillName(enuSkill).GetPlainText(), Text,
                          GetFontColorNormal().GetColor_ARGB_8888(), s_u32SkillInfoSingleLine);
        // At value 0 the name stands alone. Otherwise the level line shares the name's rectangle
        // and is set at its bottom, below the name.
        if (iValue > 0)
        {
            // "%s %i" of the label and the value, kept in wide text.
            bCUnicodeString strLevel = eCLocString(bCString("GO_Level")).GetPlainText();
            strLevel += bCString::GetFormattedString(" %i", iValue).GetUnicodeText();
            SkillInfoDrawText(pDevice, pFont, strLevel, Text, GetFontColorDisabled().GetColor_ARGB_8888(),
                              s_u32SkillInfoBottomLine);
        }
        break;
    }
    case ms_iViewDescription:
        SkillInfoDrawText(pDevice, pFont, gCSkills_PS::GetSkillDesc(enuSkill).GetPlainText(), Rect,
                          GetFontColorDisabled().GetColor_ARGB_8888(), s_u32SkillInfoWordBreak);
        break;
    case ms_iViewLevel:
        if (iMax >= iValue)
            SkillInfoDrawText(pDevice, pFont, SkillInfoLevelText(enuSkill, iValue), Rect,
                              GetFontColorPushed().GetColor_ARGB_8888(), s_u32SkillInfoWordBreak);
        break;
    case ms_iViewNextLevel:
        // The same test as in SizeToSkill: at the maximum there is no next level to draw.
        if (iMax >= iValue + 1)
            SkillInfoDrawText(pDevice, pFont, SkillInfoLevelText(enuSkill, iValue + 1), Rect,
                              GetFontColorHot().GetColor_ARGB_8888(), s_u32SkillInfoWordBreak);
        break;
    default:
        break;
    }
}
