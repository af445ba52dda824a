#ifndef TS_SKILLINFO_H_INCLUDED
#define TS_SKILLINFO_H_INCLUDED

// gCSkillInfo: one part of a skill's tooltip, shown in the HUD pop-up: the
// header (icon, name and level line, always two lines high), the skill's
// description, the text of its current level or that of the next level
// ("ItemDetails"). A skill payload sets the character and the skill; with
// AutoSize the control then sizes itself to its text and hides when the
// text is empty or, for the next level, when the skill is at its maximum.
// A character without skills or a skill outside the table changes nothing
// and paints nothing. Level texts are localised under
// "SKILLDESC_<tag>_<level of two digits at least>". The message is never
// consumed.

#include "engine/components/gui/resources/ts_guibitmap2.h"
#include "engine/components/gui/resources/window/ts_guistatic2.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "game/hud/ts_hudvocabulary.h"
#include "game/npc/ts_skillvalue.h"
#include "game_export.h"

class IRKGuiDevice2;
class gCSkills_PS;

class GAME_EXPORT gCSkillInfo : public eCGuiStatic2
{
    TS_DECLARE_PROPERTYOBJECT(gCSkillInfo, eCGuiStatic2)

public:
    // The "ItemDetails" numbers.
    static constexpr TSI32 ms_iViewHeader      = 0;
    static constexpr TSI32 ms_iViewDescription = 1;
    static constexpr TSI32 ms_iViewLevel       = 2;
    static constexpr TSI32 ms_iViewNextLevel   = 3;

    gCSkillInfo();
    gCSkillInfo(gCSkillInfo const &)             = delete;
    gCSkillInfo & operator=(gCSkillInfo const &) = delete;
    ~gCSkillInfo() override;

public:
    // No character, no skill, the header view; then the window's own.
    bEResult PostInitializeProperties() override;
    TSBool   OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB) override;
    void     OnPopulate() override;
    LRESULT  MsgProcW(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam) override;

    eCEntityProxy const &                   GetCharacter() const { return m_Character; }
    void                                    SetCharacter(eCEntity * a_pEntity);
    bTPropertyContainer<gESkill> const &    GetSkill() const { return m_enuSkill; }
    void                                    SetSkill(gESkill a_enuSkill);
    bTPropertyContainer<gEInfoView> const & GetView() const { return m_enuView; }
    void                                    SetView(gEInfoView a_enuView);
    // The icon's bitmap name, "Skill_" + tag once a header was sized.
    bCString GetIconName() const { return m_Icon.GetName(); }

    // "SKILLDESC_<tag>_<level>"; the level as an unsigned number of two
    // digits at least.
    static bCString GetLevelKey(gESkill a_enuSkill, TSI32 a_iLevel);

protected:
    TSBool PreCreateWindowW(tagUI_CREATESTRUCTW & a_Record) override;
    // The device that measures and draws; the GUI module's.
    virtual IRKGuiDevice2 * GetInfoDevice() const;

private:
    // The character's skills while the skill is one of the table.
    gCSkills_PS * FindShownSkills() const;
    void          SizeToSkill();
    void          PaintSkill();

    eCEntityProxy                   m_Character;
    bTPropertyContainer<gESkill>    m_enuSkill;
    bTPropertyContainer<gEInfoView> m_enuView;
    eCGuiBitmapProxy2               m_Icon;
};

#endif
