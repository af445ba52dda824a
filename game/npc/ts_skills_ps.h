#ifndef TS_SKILLS_PS_H_INCLUDED
#define TS_SKILLS_PS_H_INCLUDED

// gCSkills_PS: the 34 skills of the player and of every character (type 86).
// Each skill has a base value (learned or given) and a modification value
// (what equipment and effects add); the effective value is their sum,
// bounded by the skill table's minimum and the skill's current maximum when
// that maximum is above 0 (0 or below: not bounded at all). Some maxima are
// live: the current hit and mana points are bounded by the effective values
// of their maxima, and the experience by the level ((L + 2) * 0.5 * 500 *
// (L + 1): 1500 at level 1).
//
// - Base values are clamped when set; modification values never are. When a
//   maximum drops below the current points, the current points follow it
//   down; when it rises they stay.
// - Every change of any character's value reaches one process-wide change
//   callback (the session's); a change of the base values of the entity
//   named "PC_Hero" first runs "OnPlayer_Change_SkillBase" with the address
//   of {skill, old value, new value} (three i32) as its integer.
// - Modifications (gCModifySkill) change base values; raises of the
//   session player's skills (but the current hit and mana points) can be
//   reported to the HUD's game log.
// - The skills are offered to editors as 34 native properties named by
//   their tags: text "%d" of the base value; text read back is one decimal
//   integer with an optional sign (anything else fails and changes nothing)
//   and is stored as the base value is set.
//
// Our own rules, where a skill number may come from data: a number outside
// 0 to 33 reads as 0 (table rows as an empty row) and setting it does
// nothing; sums and products wrap or truncate as 32-bit arithmetic of the
// two's complement does, never undefined.
//
// Entity stream: u16 4, the 34 base values (i32); versions 2 and 3 hold 35
// values (the last is skipped), version 0 fails, a short stream fails and
// keeps the values. Save game: u16 4, the 34 base values, the 34
// modification values; a version of 2 or below holds nothing more.

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/kernel/ts_string.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "engine/core/ts_locstring.h"
#include "game/npc/ts_skillvalue.h"
#include "game_export.h"

// One row of the skill table.
struct GAME_EXPORT gSSkillInfo
{
    TSI32       m_iMinValue  = 0;
    TSI32       m_iMaxValue  = 0; // 0 or below: not bounded
    TSI32       m_iDefault   = 0;
    TSI32       m_iCategory  = 0;
    TSU8        m_u8SubIndex = 0;
    bCString    m_strTag;
    eCLocString m_Name;      // "skills:SKILL_" + tag
    eCLocString m_ShortName; // "skills:SKILLTAG_" + tag
    eCLocString m_Desc;      // "skills:SKILLDESC_" + tag
    eCLocString m_RequDesc;  // "skills:SKILLREQ_" + tag

    gSSkillInfo() = default;
    gSSkillInfo(TSI32 a_iMinValue, TSI32 a_iMaxValue, TSI32 a_iDefault, TSI32 a_iCategory, TSU8 a_u8SubIndex,
                char const * a_pcTag);
};

// One requirement that is not met.
struct GAME_EXPORT gSMissingSkill
{
    gESkill     m_enuSkill = gESkill_None;
    TSI32       m_iMissing = 0;
    gSSkillInfo m_Info;
};

class gCSkills_PS;

// The value behind one native property: a component's skill, with the base
// value as last read from it or as taken from text.
struct GAME_EXPORT gSSkillValueProperty
{
    gCSkills_PS * m_pSkills  = nullptr;
    gESkill       m_enuSkill = gESkill_None;
    TSI32         m_iBase    = 0;

    // Equal when the base values are.
    bool operator==(gSSkillValueProperty const & a_Other) const { return m_iBase == a_Other.m_iBase; }
};

class GAME_EXPORT gCSkills_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(gCSkills_PS, eCEntityPropertySet, eEPropertySetType_Skills)

public:
    typedef void (*gFChangedCallback)(gCSkills_PS * a_pSkills, gESkill a_enuSkill);

    // The table's row of a skill (an empty row outside 0 to 33).
    static gSSkillInfo const & GetSkillInfoRow(gESkill a_enuSkill);
    static bCString const &    GetSkillTag(gESkill a_enuSkill);
    static eCLocString const & GetSkillName(gESkill a_enuSkill);
    static eCLocString const & GetSkillShortName(gESkill a_enuSkill);
    static eCLocString const & GetSkillDesc(gESkill a_enuSkill);
    static eCLocString const & GetSkillRequDesc(gESkill a_enuSkill);
    // The name of a category index ("Attribute" ... "Misc"; "" outside).
    static bCString const & GetCategoryName(TSI32 a_iCategory);
    // The smallest tag (without regard to case) above current that begins
    // with the prefix (case-sensitive; an empty prefix: any); current itself
    // when there is none.
    static bCString FindNextSkill(bCString const & a_strCurrent, bCString const & a_strPrefix);

    // One slot for every component; null removes the callback.
    static void              SetChangedCallback(gFChangedCallback a_pfnCallback);
    static gFChangedCallback GetChangedCallback();

public:
    gCSkills_PS();
    // The defaults, then the other's base values.
    gCSkills_PS(gCSkills_PS const & a_Source);
    // The base part, then base and modification values.
    gCSkills_PS & operator=(gCSkills_PS const & a_Source);
    ~gCSkills_PS() override;

public:
    TSU16                  GetVersion() const override; // 4
    TSBool                 OnRead(bCIStream & a_Stream) override;
    TSBool                 OnWrite(bCOStream & a_Stream) override;
    bEResult               Create() override;
    void                   Destroy() override;
    TSBool                 OnCopyFrom(bCObjectBase const & a_Source) override; // base values only
    bEResult               PostInitializeProperties() override;
    TSI32                  GetNativePropertyCount() const override; // 34
    bCPropertyConverterPtr GetNativePropertyAt(TSI32 a_iIndex) override;
    TSBool                 IsEditorRelevant() const override { return TSTrue; }
    bEResult               ReadSaveGame(bCIStream & a_Stream) override;
    bEResult               WriteSaveGame(bCOStream & a_Stream) override;
    eEPSSaveGameRelevance  GetSaveGameRelevance() override; // data

    // --- values ------------------------------------------------------------------------------------
    bCString GetSkillImageTag(gESkill a_enuSkill) const; // "Skill_" + tag
    TSI32    GetSkillBaseValue(gESkill a_enuSkill) const;
    TSI32    GetSkillModifyValue(gESkill a_enuSkill) const;
    TSI32    GetSkillValue(gESkill a_enuSkill) const;
    TSI32    GetSkillMaxValue(gESkill a_enuSkill) const;
    // The row with the live maxima of hit and mana points.
    void GetSkillInfo(gESkill a_enuSkill, gSSkillInfo & a_Info) const;

    void SetSkillBaseValue(gESkill a_enuSkill, TSI32 a_iValue);
    void SetSkillModifyValue(gESkill a_enuSkill, TSI32 a_iValue);
    // Base and modification give the value (before clamping).
    void SetSkillValue(gESkill a_enuSkill, TSI32 a_iValue);

    // Bonuses added to or taken from the modification values (skills
    // outside 0 to 33 are passed over).
    void ApplySkillModifyValue(gCSkillValue const & a_Value);
    void UnapplySkillModifyValue(gCSkillValue const & a_Value);
    void ApplySkillModifyValues(bTObjArray<gCSkillValue> const & a_arrValues);
    void UnapplySkillModifyValues(bTObjArray<gCSkillValue> const & a_arrValues);
    // A modification of the base value; with a_bReport, a raise of the
    // player's skill goes to the game log.
    void ModifySkillValue(gCModifySkill const & a_Modify, bool a_bReport);
    void ModifySkillValues(bTObjArray<gCModifySkill> const & a_arrModify, bool a_bReport);

    // A requirement on a skill outside 0 to 33 is met. Unmet: the skill,
    // the missing amount and the row go to a_pOut when given.
    bool HasRequiredSkill(gCSkillValue const & a_Required, gSMissingSkill * a_pOut) const;
    // Without a_pOut it stops at the first unmet requirement; with it, every
    // unmet one is listed.
    bool HasRequiredSkills(bTObjArray<gCSkillValue> const & a_arrRequired, bTObjArray<gSMissingSkill> * a_pOut) const;

    // Base values to the table's defaults, modification values to 0.
    void SetToDefaults();

protected:
    void Invalidate();

private:
    // The current points follow a maximum that dropped to their level.
    void CoupleCurrentPoints(gESkill a_enuSkill);
    void NotifyChanged(gESkill a_enuSkill);

    TSI32 m_arrBaseValues[gESkill_Count];
    TSI32 m_arrModifyValues[gESkill_Count];
};

#endif
