/*
 * Shows one skill of a character in a picture box, as name, description, value, icon or a pairing
 * of these. The views get their content at different moments: OnGameMessage sets names,
 * descriptions and icons when the page is shown, OnPopulate writes the plain number, and
 * PaintNameValue puts name and value together while painting. MsgProcW decides for a paint message
 * whether PaintNameValue has done the work or the base still has to paint. The skills are looked
 * up anew through the character proxy each time.
 */
#include "game/hud/controls/ts_skillpicbox.h"

#include "game/hud/ts_skilldropdata.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/gui/ts_guidevice2.h"
#include "engine/components/gui/ts_guimodule2.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "game/hud/controls/ts_skilltypenames.h"
#include "game/npc/ts_skills_ps.h"

namespace
{
    constexpr TSU32 s_u32SkillPicboxPaint = 15;
    // Single line, left or right; the row adds 0, 4 (centre) or 8 (bottom).
    constexpr TSU32 s_u32SkillNameFormat  = 0x20;
    constexpr TSU32 s_u32SkillValueFormat = 0x22;
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCSkillPicbox, eCGuiPictureBox2)
{
    TS_PROPERTY_MEMBER(gCSkillPicbox, m_Character, "Character", "UserConfig", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCSkillPicbox, m_bHideEmpty, "HideEmpty", "UserConfig", "", bEPropertyType_Default, 0);
    // The skills' own default (no skill), set here as well: the order of
    // static construction across files is not fixed, and the default must
    // be settled before the property is checked.
    bTPropertyContainer<gESkill>::SetDefault(gESkill_None);
    g_AddSkillTypeNames(
        TS_PROPERTY_MEMBER(gCSkillPicbox, m_enuSkillType, "SkillType", "UserConfig", "", bEPropertyType_Default, 0), 0);
    TS_PROPERTY_MEMBER(gCSkillPicbox, m_enuViewMode, "ViewMode", "UserConfig", "", bEPropertyType_Default, 0)
        .AddEnumValue("gEViewMode_Name", gEViewMode_Name)
        .AddEnumValue("gEViewMode_Description", gEViewMode_Description)
        .AddEnumValue("gEViewMode_Value", gEViewMode_Value)
        .AddEnumValue("gEViewMode_Icon", gEViewMode_Icon)
        .AddEnumValue("gEViewMode_IconValue", gEViewMode_IconValue)
        .AddEnumValue("gEViewMode_NameValue", gEViewMode_NameValue);
}

gCSkillPicbox::gCSkillPicbox() : m_Character(bCString("PC_Hero"))
{
    m_enuSkillType = gESkill_Combat_Sword;
    m_enuViewMode  = gEViewMode_Icon;
}

gCSkillPicbox::~gCSkillPicbox() = default;

bEResult gCSkillPicbox::PostInitializeProperties()
{
    // The constructor's hero, skill and view again, with HideEmpty turned off, before the base's
    // own step.
    m_Character.SetEntity(bCString("PC_Hero"));
    m_bHideEmpty   = TSFalse;
    m_enuSkillType = gESkill_Combat_Sword;
    m_enuViewMode  = gEViewMode_Icon;
    return eCGuiPictureBox2::PostInitializeProperties();
}

gCSkills_PS * gCSkillPicbox::FindSkills() const
{
    eCEntity * pEntity = m_Character.GetEntity();
    return pEntity ? static_cast<gCSkills_PS *>(pEntity->GetPropertySet(eEPropertySetType_Skills)) : nullptr;
}

// For gESkill_Atrib_HP, 80 and 100 give " 80/100"; for a skill outside the three named here, 45
// gives " 45" and the maximum is ignored. The leading space parts the value from the name when
// PaintNameValue joins them.
bCUnicodeString gCSkillPicbox::FormatNameValueSuffix(gESkill a_enuSkill, TSI32 a_iValue, TSI32 a_iMax)
{
    bool const bWithMax =
        a_enuSkill == gESkill_Atrib_HP || a_enuSkill == gESkill_Atrib_MP || a_enuSkill == gESkill_Stat_XP;
    return (bWithMax ? bCString::GetFormattedString(" %i/%i", a_iValue, a_iMax)
                     : bCString::GetFormattedString(" %i", a_iValue))
        .GetUnicodeText();
}

TSBool gCSkillPicbox::OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB)
{
    // The Value and NameValue views fall to the default, as their text is made elsewhere. The
    // message goes on to eCGuiWindow2 whether or not it was used here.
    if (a_iID == gEHudMessage_PageShown)
        if (gCSkills_PS * pSkills = FindSkills())
        {
            gESkill const enuSkill = m_enuSkillType;
            switch (static_cast<TSI32>(m_enuViewMode))
            {
            case gEViewMode_Name:
                SetText(gCSkills_PS::GetSkillName(enuSkill).GetPlainText());
                break;
            case gEViewMode_Description:
                SetText(gCSkills_PS::GetSkillDesc(enuSkill).GetPlainText());
                break;
            case gEViewMode_Icon:
            case gEViewMode_IconValue:
                // For IconValue this is the picture's half; OnPopulate sets the number under the
                // same HideEmpty test, so the two agree on a value of 0.
                if (m_bHideEmpty && pSkills->GetSkillValue(enuSkill) == 0)
                    SetImgPicture(bCString(""));
                else
                    SetImgPicture(pSkills->GetSkillImageTag(enuSkill));
                break;
            default:
                break;
            }
        }
    return eCGuiWindow2::OnGameMessage(a_iID, a_iParamA, a_iParamB);
}

void gCSkillPicbox::OnPopulate()
{
    // Other views return with their text untouched. For NameValue that keeps the centred text
    // PaintNameValue has set.
    TSI32 const iView = m_enuViewMode;
    if (iView != gEViewMode_Value && iView != gEViewMode_IconValue)
        return;
    gCSkills_PS * pSkills = FindSkills();
    if (!pSkills)
        return;
    TSI32 const iValue = pSkills->GetSkillValue(m_enuSkillType);
    SetText(m_bHideEmpty && iValue == 0 ? bCUnicodeString()
                                        : bCString::GetFormattedString("%i", iValue).GetUnicodeText());
}

// True means the painting is finished. False sends MsgProcW on to the standard painting, because
// the view or the skills do not apply or because a centred text was prepared for it.
bool gCSkillPicbox::PaintNameValue(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam)
{
    if (static_cast<TSI32>(m_enuViewMode) != gEViewMode_NameValue)
        return false;
    gCSkills_PS * pSkills = FindSkills();
    if (!pSkills)
        return false;
    gESkill const         enuSkill = m_enuSkillType;
    bCUnicodeString const strName  = gCSkills_PS::GetSkillName(enuSkill).GetPlainText();
    bCUnicodeString const strValue =
        FormatNameValueSuffix(enuSkill, pSkills->GetSkillValue(enuSkill), pSkills->GetSkillMaxValue(enuSkill));
    // Emptied before the base paints the box; otherwise a text set earlier would lie under the two
    // drawn below.
    SetText(bCUnicodeString());
    eCGuiPictureBox2::MsgProcW(a_pWnd, a_u32Message, a_wParam, a_lParam);

    TSI32 const iAlign = GetTextAlign().GetValue();
    TSI32 const iRow   = iAlign & 0x0C; // top 0, middle 4, bottom 8
    // The low two bits hold the column. An alignment of 5 is 4 + 1, middle row and centred, so the
    // joined text is used. With 6 the row is again 4, and the texts are drawn with 0x24 and 0x26:
    // name left, value right.
    if ((iAlign & 0x03) == 1)
    {
        // Centred: one text, painted the standard way.
        bCUnicodeString strCombined = strName;
        strCombined += strValue;
        SetText(strCombined);
        return false;
    }
    eCGuiDevice2 * pDevice = eCGuiModule2::GetDevice();
    IRKGuiWnd2 *   pHandle = GetHandle();
    // Without a device or window no text is drawn, yet the result is still true, as the base has
    // already painted the box.
    if (pDevice && pHandle)
    {
        tagRECT Rect{0, 0, 0, 0};
        pHandle->GetClientRect(Rect);
        pHandle->ClientToScreen(Rect);
        TSU32 const u32Colour = GetFontColorNormal().GetColor_ARGB_8888();
        OnPaintNameValueText(pDevice, strName, Rect, u32Colour, s_u32SkillNameFormat + static_cast<TSU32>(iRow));
        OnPaintNameValueText(pDevice, strValue, Rect, u32Colour, s_u32SkillValueFormat + static_cast<TSU32>(iRow));
    }
    return true;
}

void gCSkillPicbox::OnPaintNameValueText(eCGuiDevice2 * a_pDevice, bCUnicodeString const & a_strText,
                                         tagRECT const & a_Rect, TSU32 a_u32Colour, TSU32 a_u32Format)
{
    // DrawTextW takes a pointer to a rectangle it could change, so it gets a copy; the caller
    // passes the same rectangle for both texts.
    tagRECT Rect = a_Rect;
    a_pDevice->DrawTextW(GetResolvedFont(), a_strText.GetText(), -1, &Rect, a_u32Colour, a_u32Colour, a_u32Format, 0,
                         nullptr, nullptr);
}

LRESULT gCSkillPicbox::MsgProcW(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam)
{
    if (a_u32Message != s_u32SkillPicboxPaint)
        return eCGuiPictureBox2::MsgProcW(a_pWnd, a_u32Message, a_wParam, a_lParam);
    if (PaintNameValue(a_pWnd, a_u32Message, a_wParam, a_lParam))
        return 0;
    // Runs before the base paints, so that a text set by it appears in this same paint.
    Populate();
    return eCGuiPictureBox2::MsgProcW(a_pWnd, a_u32Message, a_wParam, a_lParam);
}

IRKGuiDataObject2 * gCSkillPicbox::CreateToolTipData()
{
    // Pairs the skill's number with the character's entity, the two values
    // gCSkillInfo::OnGameMessage reads back from such a payload.
    return gCSkillDropData::Create(static_cast<TSI32>(m_enuSkillType.GetValue()), m_Character.GetEntity(), this);
}
