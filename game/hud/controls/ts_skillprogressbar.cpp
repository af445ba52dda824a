/*
 * Feeds a progress bar from a character's skills in two stages. A page-shown message fixes the
 * range and the text; a later paint runs Populate, which moves the position. Both stages look the
 * skills up anew through FindSkills and skip their own work when it returns null, yet the message
 * still goes on to the window base. A maximum that changes while the page stays open therefore
 * reaches the range only at the next showing.
 */
#include "game/hud/controls/ts_skillprogressbar.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "engine/core/ts_scriptproxy.h"
#include "game/hud/controls/ts_skilltypenames.h"
#include "game/hud/ts_hudvocabulary.h"
#include "game/hud/ts_skilldropdata.h"
#include "game/npc/ts_skills_ps.h"

namespace
{
    // The number of the Windows message WM_PAINT.
    constexpr TSU32 s_u32SkillBarPaint = 15;

    // The proxy is built at the first call, not during static construction, and is then shared by
    // all bars.
    eCScriptProxyScript const & SkillBarXPNext()
    {
        static eCScriptProxyScript const s_Script(bCString("GetXPNext"));
        return s_Script;
    }
    eCScriptProxyScript const & SkillBarXPMax()
    {
        static eCScriptProxyScript const s_Script(bCString("GetXPMax"));
        return s_Script;
    }
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCSkillProgressBar, eCGuiProgressBar2)
{
    TS_PROPERTY_MEMBER(gCSkillProgressBar, m_Character, "Character", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCSkillProgressBar, m_bShowName, "ShowName", "", "", bEPropertyType_Default, 0);
    // The skills' own default (no skill), set here as well: the order of
    // static construction across files is not fixed, and the default must
    // be settled before the property is checked.
    bTPropertyContainer<gESkill>::SetDefault(gESkill_None);
    // The enumerator's number serves as a position in the name table, so the two must agree: the
    // level stands at position 2, after the two attributes.
    g_AddSkillTypeNames(
        TS_PROPERTY_MEMBER(gCSkillProgressBar, m_enuSkillType, "SkillType", "", "", bEPropertyType_Default, 0),
        static_cast<std::size_t>(gESkill_Stat_LV));
}

gCSkillProgressBar::gCSkillProgressBar() : m_Character(bCString("PC_Hero"))
{
    m_enuSkillType = gESkill_Combat_Sword;
}

gCSkillProgressBar::~gCSkillProgressBar() = default;

bEResult gCSkillProgressBar::PostInitializeProperties()
{
    // These repeat the values of the constructor and the member initialiser, so a bar starts with
    // the same settings by either route.
    m_Character.SetEntity(bCString("PC_Hero"));
    m_bShowName    = TSFalse;
    m_enuSkillType = gESkill_Combat_Sword;
    return eCGuiWindow2::PostInitializeProperties();
}

gCSkills_PS * gCSkillProgressBar::FindSkills() const
{
    eCEntity * pEntity = m_Character.GetEntity();
    return pEntity ? static_cast<gCSkills_PS *>(pEntity->GetPropertySet(eEPropertySetType_Skills)) : nullptr;
}

TSBool gCSkillProgressBar::OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB)
{
    if (a_iID == gEHudMessage_PageShown)
        if (gCSkills_PS * pSkills = FindSkills())
        {
            gESkill const enuSkill = m_enuSkillType;
            // FindSkills has just succeeded, so the script is handed an existing entity.
            TSI32 const   iMax     = enuSkill == gESkill_Stat_XP
                                         ? static_cast<TSI32>(SkillBarXPMax().CallScript(m_Character.GetEntity(), nullptr, 0))
                                         : pSkills->GetSkillMaxValue(enuSkill);
            SetRangeMin(0);
            SetRangeMax(iMax);
            SetText(m_bShowName ? gCSkills_PS::GetSkillName(enuSkill).GetPlainText() : bCUnicodeString());
        }
    return eCGuiWindow2::OnGameMessage(a_iID, a_iParamA, a_iParamB);
}

void gCSkillProgressBar::OnPopulate()
{
    gCSkills_PS * pSkills = FindSkills();
    if (!pSkills)
        return;
    gESkill const enuSkill  = m_enuSkillType;
    TSI32         iPosition = pSkills->GetSkillValue(enuSkill);
    if (enuSkill == gESkill_Stat_XP)
    {
        eCEntity *  pEntity = m_Character.GetEntity();
        TSI32 const iNext   = static_cast<TSI32>(SkillBarXPNext().CallScript(pEntity, nullptr, 0));
        TSI32 const iMax    = static_cast<TSI32>(SkillBarXPMax().CallScript(pEntity, nullptr, 0));
        // With next 600, value 700 and maximum 1000 the position is 600 + 700 - 1000 = 300.
        iPosition           = iNext + iPosition - iMax;
    }
    SetPos(iPosition);
}

LRESULT gCSkillProgressBar::MsgProcW(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam)
{
    // Populate runs before the base handles the paint, so that the bar is drawn with the current
    // value.
    if (a_u32Message == s_u32SkillBarPaint)
        Populate();
    return eCGuiWindow2::MsgProcW(a_pWnd, a_u32Message, a_wParam, a_lParam);
}

IRKGuiDataObject2 * gCSkillProgressBar::CreateToolTipData()
{
    return gCSkillDropData::Create(static_cast<TSI32>(m_enuSkillType.GetValue()), m_Character.GetEntity(), this);
}
