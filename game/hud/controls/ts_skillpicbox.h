#ifndef TS_SKILLPICBOX_H_INCLUDED
#define TS_SKILLPICBOX_H_INCLUDED

// gCSkillPicbox: one skill of one entity as a picture box: its name, its
// description, its value, its icon, icon and value, or name and value on
// one line ("ViewMode"). Names, descriptions and icons are taken when the
// page is shown; values at every paint. Without the entity or its skills
// the control keeps what its document gave it.

#include "engine/components/gui/resources/window/ts_guipicturebox2.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "game/hud/ts_hudvocabulary.h"
#include "game/npc/ts_skillvalue.h"
#include "game_export.h"

class gCSkills_PS;

class GAME_EXPORT gCSkillPicbox : public eCGuiPictureBox2
{
    TS_DECLARE_PROPERTYOBJECT(gCSkillPicbox, eCGuiPictureBox2)

public:
    gCSkillPicbox();
    ~gCSkillPicbox() override;

public:
    bEResult PostInitializeProperties() override;
    TSBool   OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB) override;
    void     OnPopulate() override;
    LRESULT  MsgProcW(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam) override;
    // The skill as the payload of the tooltip that describes it (one
    // reference for the caller); the entity may be none.
    IRKGuiDataObject2 * CreateToolTipData() override;

    // Name and value on one line (view 5): true when the control painted
    // itself (left and right alignments); for centred ones the combined
    // text is left for the standard painting.
    bool PaintNameValue(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam);

    // " %i/%i" (value and maximum) for hit points, mana and experience,
    // " %i" for every other skill.
    static bCUnicodeString FormatNameValueSuffix(gESkill a_enuSkill, TSI32 a_iValue, TSI32 a_iMax);

    eCEntityStringProxy const &          GetCharacter() const { return m_Character; }
    void                                 SetCharacter(bCString const & a_strName) { m_Character.SetEntity(a_strName); }
    TSBool                               GetHideEmpty() const { return m_bHideEmpty; }
    void                                 SetHideEmpty(TSBool a_bHide) { m_bHideEmpty = a_bHide; }
    bTPropertyContainer<gESkill> const & GetSkillType() const { return m_enuSkillType; }
    void                                 SetSkillType(gESkill a_enuSkill) { m_enuSkillType = a_enuSkill; }
    bTPropertyContainer<gEViewMode> const & GetViewMode() const { return m_enuViewMode; }
    void                                    SetViewMode(gEViewMode a_enuMode) { m_enuViewMode = a_enuMode; }

protected:
    // One of the two texts of a name-value line.
    virtual void OnPaintNameValueText(eCGuiDevice2 * a_pDevice, bCUnicodeString const & a_strText,
                                      tagRECT const & a_Rect, TSU32 a_u32Colour, TSU32 a_u32Format);

private:
    gCSkills_PS * FindSkills() const;

private:
    eCEntityStringProxy             m_Character;
    TSBool                          m_bHideEmpty = TSFalse;
    bTPropertyContainer<gESkill>    m_enuSkillType;
    bTPropertyContainer<gEViewMode> m_enuViewMode;
};

#endif
