#ifndef TS_SKILLPROGRESSBAR_H_INCLUDED
#define TS_SKILLPROGRESSBAR_H_INCLUDED

// gCSkillProgressBar: one skill of one entity as a bar. Each showing of
// its page sets the range (0 to the skill's maximum; for experience the
// "GetXPMax" script's answer) and the text (the skill's name with
// "ShowName", else empty); each paint sets the position (for experience
// next + value - maximum from the "GetXPNext" and "GetXPMax" scripts).
// Without the entity or its skills the bar keeps what it shows.

#include "engine/components/gui/resources/window/ts_guiprogressbar2.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "game/npc/ts_skillvalue.h"
#include "game_export.h"

class gCSkills_PS;

class GAME_EXPORT gCSkillProgressBar : public eCGuiProgressBar2
{
    TS_DECLARE_PROPERTYOBJECT(gCSkillProgressBar, eCGuiProgressBar2)

public:
    gCSkillProgressBar();
    ~gCSkillProgressBar() override;

public:
    bEResult PostInitializeProperties() override;
    TSBool   OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB) override;
    void     OnPopulate() override;
    LRESULT  MsgProcW(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam) override;
    // The skill as the payload of the tooltip that describes it (one
    // reference for the caller); the entity may be none.
    IRKGuiDataObject2 * CreateToolTipData() override;

    eCEntityStringProxy const &          GetCharacter() const { return m_Character; }
    void                                 SetCharacter(bCString const & a_strName) { m_Character.SetEntity(a_strName); }
    TSBool                               GetShowName() const { return m_bShowName; }
    void                                 SetShowName(TSBool a_bShow) { m_bShowName = a_bShow; }
    bTPropertyContainer<gESkill> const & GetSkillType() const { return m_enuSkillType; }
    void                                 SetSkillType(gESkill a_enuSkill) { m_enuSkillType = a_enuSkill; }

private:
    gCSkills_PS * FindSkills() const;

private:
    eCEntityStringProxy          m_Character;
    TSBool                       m_bShowName = TSFalse;
    bTPropertyContainer<gESkill> m_enuSkillType;
};

#endif
